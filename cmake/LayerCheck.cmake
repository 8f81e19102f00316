# The layer check: fails when a file under the source root includes a file of
# a layer that its own layer may not use (Layers.cmake), or a file of no
# layer at all (a relative include hides where a file lives). Every file is
# read, headers too, so that an include the compiler alone would accept, as
# the include root is shared, still fails the build.
#   cmake -DVORLIX_SOURCE_ROOT=<src> -P LayerCheck.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

if(NOT VORLIX_SOURCE_ROOT)
  message(FATAL_ERROR "LayerCheck.cmake: VORLIX_SOURCE_ROOT is not set")
endif()

file(GLOB_RECURSE files RELATIVE ${VORLIX_SOURCE_ROOT} ${VORLIX_SOURCE_ROOT}/*.h ${VORLIX_SOURCE_ROOT}/*.cpp)
list(SORT files)
set(faults "")
foreach(file ${files})
  vorlix_layer_of("${file}" layer)
  if(NOT layer)
    string(APPEND faults "\n  ${file}: in no layer's folder")
    continue()
  endif()
  if(layer STREQUAL "program")
    set(allowed ${VORLIX_PROGRAM_USES})
  else()
    set(allowed ${layer} ${VORLIX_LAYER_${layer}_USES})
  endif()
  file(STRINGS ${VORLIX_SOURCE_ROOT}/${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
      continue()
    endif()
    set(delimiter "${CMAKE_MATCH_1}")
    set(included "${CMAKE_MATCH_2}")
    vorlix_layer_of("${included}" target)
    if(NOT target)
      # A system header; with quotes only a file of a layer, named from the root.
      if(delimiter STREQUAL "\"")
        string(APPEND faults "\n  ${file}:${number}: includes \"${included}\", which is in no layer's folder")
      endif()
    elseif(NOT target IN_LIST allowed)
      string(APPEND faults "\n  ${file}:${number}: layer ${layer} includes \"${included}\" of layer ${target}")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that leave their layer (cmake/Layers.cmake):${faults}")
endif()
