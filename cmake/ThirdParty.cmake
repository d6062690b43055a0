# Header-only libraries come from Debian. The web build must not see all of /usr/include (it
# would pick up the host's C library), so their include trees are linked into one folder.
set(SPEARWOOD_THIRD_PARTY_INCLUDE "${CMAKE_BINARY_DIR}/third_party/include")
file(MAKE_DIRECTORY "${SPEARWOOD_THIRD_PARTY_INCLUDE}")
foreach(tree glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${tree}")
    message(FATAL_ERROR "/usr/include/${tree} is missing: run ./test.sh, which installs it")
  endif()
  file(CREATE_LINK "/usr/include/${tree}" "${SPEARWOOD_THIRD_PARTY_INCLUDE}/${tree}" SYMBOLIC)
endforeach()

add_library(third_party INTERFACE)
target_include_directories(third_party SYSTEM INTERFACE "${SPEARWOOD_THIRD_PARTY_INCLUDE}")
