# Turns data/game.json into a C++ source, so the game carries its default data inside.
# Run as: cmake -DINPUT=... -DOUTPUT=... -P embed_data.cmake
file(READ "${INPUT}" bytes HEX)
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
