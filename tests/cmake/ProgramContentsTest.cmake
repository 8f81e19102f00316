# The program holds none of the in-memory platform: no symbol of the memory
# layer's classes is in the built executable.
#   cmake -DVORLIX_PROGRAM=<vorlix> -P ProgramContentsTest.cmake
execute_process(COMMAND nm -C ${VORLIX_PROGRAM}
                RESULT_VARIABLE status
                OUTPUT_VARIABLE symbols
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm could not read ${VORLIX_PROGRAM}: ${errors}")
endif()
if(NOT symbols MATCHES "vorlix::PurgeProgram")
  message(FATAL_ERROR "${VORLIX_PROGRAM} has no symbols of the purge program: not the program?")
endif()
string(REGEX MATCHALL "[^\n]*vorlix::Memory[A-Za-z]*[^\n]*" found "${symbols}")
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "the program contains the in-memory platform:\n  ${lines}")
endif()
