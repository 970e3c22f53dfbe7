# lit configuration for the golden tests: each .s file under this folder is
# a test carrying its own RUN and CHECK lines.
import os
import lit.formats

config.name = "qx-as-j6"
config.test_format = lit.formats.ShTest(execute_external=False)
config.suffixes = [".s"]
config.excludes = ["inputs", "Inputs"]
config.test_source_root = os.path.dirname(__file__)
# Scratch files go to the build tree, not beside the sources.
config.test_exec_root = lit_config.params.get("exec_root", os.path.join(config.test_source_root, "Output"))

qxas = lit_config.params.get("qxas")
qxobjdump = lit_config.params.get("qxobjdump")
filecheck = lit_config.params.get("filecheck", "FileCheck-14")
if not qxas:
    lit_config.fatal("run with --param qxas=<path to qx-as-j6>")
if not qxobjdump:
    lit_config.fatal("run with --param qxobjdump=<path to qx-objdump-j6>")

# AddressSanitizer reserves a vast address space at start: tests that run the
# assembler within a limited one are not for such a build.
with open(qxas, "rb") as binary:
    if b"__asan_init" in binary.read():
        config.available_features.add("asan")

config.substitutions.append(("%qxobjdump", qxobjdump))
# qxas_args: options put before every other on each %qxas command line, so
# that the whole suite can run with the threaded paths forced on
# (--tune=forced) or with no thread at all (--threads=1). %qxas_bin is the
# binary alone, for tests that copy it.
qxas_args = lit_config.params.get("qxas_args", "")
config.substitutions.append(("%qxas_bin", qxas))
config.substitutions.append(("%qxas", (qxas + " " + qxas_args).strip()))
# %memlimit runs a command with about 600 MB of memory at most: an address-
# space limit for a plain build; under AddressSanitizer, whose shadow memory
# needs far more address space than that, a limit on its allocations.
if "asan" in config.available_features:
    config.substitutions.append(("%memlimit", "env ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=600"))
else:
    config.substitutions.append(("%memlimit", "prlimit --as=600000000"))
config.substitutions.append(("FileCheck", filecheck))
# The sanitizer runtime must fail loudly, not leak reports into checked output.
config.environment["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1"
config.environment["ASAN_OPTIONS"] = "detect_leaks=1"
