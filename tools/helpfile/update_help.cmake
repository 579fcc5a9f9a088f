# Compiles the help pages of SRC into DATA/zvhelp.chm with chmcmd (Free Pascal's CHM
# compiler), working in a copy so that the sources stay clean. Arguments: CHMCMD, SRC,
# DATA, WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB sources ${SRC}/*)
file(COPY ${sources} DESTINATION ${WORK})
execute_process(COMMAND ${CHMCMD} zvhelp.hhp WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/zvhelp.chm)
  message(FATAL_ERROR "chmcmd could not build the help file")
endif()
configure_file(${WORK}/zvhelp.chm ${DATA}/zvhelp.chm COPYONLY)
message(STATUS "wrote ${DATA}/zvhelp.chm")
