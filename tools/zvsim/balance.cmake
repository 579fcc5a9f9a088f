# Runs zvbalance over the maps of the default data set in the order of their list
# (tools/mapgen/default_maps.txt), shows its table and holds it against the table of
# outcomes in the design note (data/design-note.md). Arguments: BALANCE, DATA, LIST.
file(STRINGS ${LIST} lines REGEX "^[^#]")
set(maps "")
foreach(line ${lines})
  string(REPLACE " " ";" parts "${line}")
  list(GET parts 0 name)
  list(APPEND maps ${DATA}/maps/${name})
endforeach()
execute_process(COMMAND ${BALANCE} --data ${DATA} --expect ${DATA}/design-note.md ${maps} OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${text}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the scenarios are out of balance (${rc})")
endif()
