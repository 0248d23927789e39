# Writes the Debian copyright file (machine-readable, DEP-5): the stanzas of
# copyright.in, then the full text of CC-BY-SA-4.0, which Debian keeps no
# copy of in /usr/share/common-licenses, as the last licence's text (each
# line indented by one space, an empty line as " .").
#   cmake -DHEAD=copyright.in -DLICENCE=LICENSE.CC-BY-SA-4.0 -DOUTPUT=copyright -P copyright.cmake
file(READ "${HEAD}" head)
file(READ "${LICENCE}" licence)
string(REGEX REPLACE "\n+$" "" licence "${licence}")
# The text's own semicolons would split CMake's list: they travel as a mark.
string(REPLACE ";" "<semicolon>" licence "${licence}")
string(REPLACE "\n" ";" lines "${licence}")
set(body "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ \t\r]+$" "" line "${line}")
  if(line STREQUAL "")
    string(APPEND body " .\n")
  else()
    string(APPEND body " ${line}\n")
  endif()
endforeach()
string(REPLACE "<semicolon>" ";" body "${body}")
file(WRITE "${OUTPUT}" "${head}${body}")
