# The layer check on a small tree (upward/) with an upward include, an
# include of the Linux platform outside the entry point and a relative
# include among includes that keep to their layers: it must fail, and name
# exactly those three lines.
#   cmake -DVORLIX_LAYER_CHECK=<cmake/LayerCheck.cmake> -P LayerCheckTest.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DVORLIX_SOURCE_ROOT=${CMAKE_CURRENT_LIST_DIR}/upward
                        -P ${VORLIX_LAYER_CHECK}
                RESULT_VARIABLE status
                OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree that leaves its layers:\n${output}")
endif()

string(REGEX MATCHALL "[A-Za-z/]+\\.(h|cpp):[0-9]+:" named "${output}")
set(expected "files/Erase.cpp:2:" "purge/Run.cpp:3:" "screen/Boxes.h:4:")
if(NOT named STREQUAL expected)
  message(FATAL_ERROR "the layer check named ${named}, not ${expected}:\n${output}")
endif()
