# Writes a C++ source that holds a file's bytes as a byte array, behind a
# 16-bit little-endian byte count: cmake -DINPUT= -DOUTPUT= -DSYMBOL= -DHEADER= -P embed.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR count "${digits} / 2")
if(count GREATER 65535)
  message(FATAL_ERROR "${INPUT} is ${count} bytes: more than a 16-bit count can hold")
endif()
math(EXPR low "${count} % 256")
math(EXPR high "${count} / 256")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp "// Made by the build from ${INPUT_NAME}.\n#include \"${HEADER}\"\n\nconst std::uint8_t ${SYMBOL}[] = {\n${low},${high},\n${bytes}\n};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
