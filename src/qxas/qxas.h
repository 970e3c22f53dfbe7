// Constants shared by the assembler's sources.
#pragma once

#define ASSEMBLER_VERSION "QX J6 assembler version 1.0.0"

// The tool's own name; registered as file 0 of every run so that messages
// without a source position name the tool.
#define TOOL_NAME "qx-as-j6"

// What messages and line information call the standard input as a source.
#define STDIN_NAME "<stdin>"

#define ABS_SECTION_NAME "*ABS*"
#define UND_SECTION_NAME "*UND*"
#define COMMON_SECTION_NAME "*COMMON*"
#define TEXT_SECTION_NAME ".text"
#define DATA_SECTION_NAME ".data"
#define BSS_SECTION_NAME ".bss"
#define STRTAB_SECTION_NAME ".strtab"
#define SYMTAB_SECTION_NAME ".symtab"
#define DEBUG_INFO_SECTION_NAME ".debug_info"
#define DEBUG_ABBREV_SECTION_NAME ".debug_abbrev"
#define DEBUG_LINE_SECTION_NAME ".debug_line"
