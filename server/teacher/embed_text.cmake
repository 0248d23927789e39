# Writes the text file INPUT into the C++ source OUTPUT as the constant
# `server::embedded::NAME` (a std::string_view), so that the service carries
# the file's contents and reads nothing at run time.
#   cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed_text.cmake
file(READ "${INPUT}" contents)
string(FIND "${contents}" ")embedded\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the literal's closing delimiter")
endif()
file(WRITE "${OUTPUT}.new"
  "// Made at build time from ${INPUT}; do not edit.\n"
  "#include <string_view>\n"
  "namespace server::embedded {\n"
  "extern const std::string_view ${NAME};\n"
  "const std::string_view ${NAME} = R\"embedded(${contents})embedded\";\n"
  "}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
