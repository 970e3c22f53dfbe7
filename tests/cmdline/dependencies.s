; --MD writes a make rule: the object, then the source and every file it
; included, each once, in reading order, by the path that opened;
; blanks and '#' are escaped and '$' doubled for make.
; RUN: rm -rf %t && mkdir -p "%t/in c" && cd %t
; RUN: echo '.byte 1' > "in c/a b.inc" && echo '.byte 2' > 'in c/$x#.inc'
; RUN: printf '.include "a b.inc"\n.include "$x#.inc"\n.include "a b.inc"\n' > main.s
; RUN: %qxas -I "in c" --MD main.d main.s -o out.o
; RUN: FileCheck %s --input-file=main.d --match-full-lines --strict-whitespace --check-prefix=RULE
; RULE:out.o: main.s \
; RULE-NEXT: in\ c/a\ b.inc \
; RULE-NEXT: in\ c/$$x\#.inc
; RULE-NOT:{{.}}

; The derived object name; a source without includes; the standard input,
; which is no file, is left out.
; RUN: echo '.byte 3' > plain.s
; RUN: %qxas --MD=plain.d plain.s
; RUN: FileCheck %s --input-file=plain.d --match-full-lines --strict-whitespace --check-prefix=PLAIN
; PLAIN:./plain.o: plain.s
; PLAIN-NOT:{{.}}
; RUN: %qxas -I "in c" --MD stdin.d - < main.s
; RUN: FileCheck %s --input-file=stdin.d --match-full-lines --strict-whitespace --check-prefix=STDIN
; STDIN:a.out: in\ c/a\ b.inc \
; STDIN-NEXT: in\ c/$$x\#.inc
; STDIN-NOT:{{.}}

; Only a successful run writes it: after errors there is none (and an old
; one is left as it was); a directory that is missing fails the run before
; an object is written.
; RUN: echo junk > bad.s
; RUN: not %qxas --MD bad.d bad.s -o bad.o 2>/dev/null
; RUN: not test -e bad.d
; RUN: echo old > old.d && not %qxas --MD old.d bad.s -o bad.o 2>/dev/null
; RUN: FileCheck %s --input-file=old.d --check-prefix=OLD
; OLD: old
; RUN: not %qxas --MD nodir/x.d plain.s -o nodir.o 2>&1 | FileCheck %s --check-prefix=NODIR
; NODIR: qx-as-j6: error: can't write dependency file 'nodir/x.d': No such file or directory
; RUN: not test -e nodir.o
