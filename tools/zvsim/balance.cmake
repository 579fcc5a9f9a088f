# Runs zvbalance over the maps of the default data set in the order of their list
# (tools/mapgen/default_maps.txt) and shows its table. Arguments: BALANCE, DATA, LIST.
file(STRINGS ${LIST} lines REGEX "^[^#]")
set(maps "")
foreach(line ${lines})
  string(REPLACE " " ";" parts "${line}")
  list(GET parts 0 name)
  list(APPEND maps ${DATA}/maps/${name})
endforeach()
execute_process(COMMAND ${BALANCE} --data ${DATA} ${maps} OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${text}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the scenarios are out of balance (${rc})")
endif()
