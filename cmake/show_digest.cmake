# Writes a C++ source that holds the SHA-256 of the built show, which is the
# one file the launcher lets DOS EXEC run: cmake -DINPUT= -DOUTPUT= -P show_digest.cmake
file(SHA256 ${INPUT} digest)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${digest}")
file(WRITE ${OUTPUT}.tmp "// Made by the build from the show it built.\n#include \"host/run/built_show.h\"\n\nconst pc::Sha256 host::built_show_digest = {${bytes}};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
