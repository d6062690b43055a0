# Turns data/game.json into a C++ source, so the game carries its default data inside.
# Run as: cmake -DINPUT=... -DOUTPUT=... -P embed_data.cmake
# The indentation goes: it is most of the file's bytes, and the web build carries them. (A JSON
# string holds no raw line break, so no value loses a space.)
file(READ "${INPUT}" text)
string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
string(HEX "${text}" bytes)
string(LENGTH "${bytes}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," chars "${bytes}")
string(REGEX REPLACE "(('\\\\x..',){16})" "\\1\n    " chars "${chars}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from data/game.json by game/embed_data.cmake; do not edit.\n"
  "namespace game {\n"
  "extern const char kEmbeddedGameJson[];\n"
  "extern const unsigned long kEmbeddedGameJsonSize;\n"
  "const char kEmbeddedGameJson[] = {\n    ${chars}'\\0'};\n"
  "const unsigned long kEmbeddedGameJsonSize = ${size};\n"
  "}  // namespace game\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
