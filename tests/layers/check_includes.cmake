# Builds every include probe in one build that goes on past failures, then checks each outcome:
# "builds" (its object file is there), or "fails" with the compiler saying that it found no such
# header in that probe (any other failure is a fault of the probe, not of the layers).
# A path that climbs out of the including file's folder ("../") is looked up beside that file
# before any include root, so no source file may include one.
#   cmake -DSOURCE_DIR=<source tree> -DBUILD_DIR=<build tree>
#         -DCASES=<probe>|<object>|<layer>|<header>|<outcome>,...
#         -DKEEP_GOING=<the build tool's keep-going option> -P check_includes.cmake
set(wrong 0)
file(GLOB_RECURSE sources ${SOURCE_DIR}/engine/*pp ${SOURCE_DIR}/app/*pp ${SOURCE_DIR}/testing/*pp
     ${SOURCE_DIR}/tests/*pp ${SOURCE_DIR}/bench/*pp ${SOURCE_DIR}/fuzz/*pp ${SOURCE_DIR}/tools/*pp)
foreach(source IN LISTS sources)
  file(STRINGS ${source} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
  if(climbing)
    message(SEND_ERROR "${source} includes a path out of its folder: ${climbing}")
    math(EXPR wrong "${wrong} + 1")
  endif()
endforeach()

string(REPLACE "," ";" cases "${CASES}")
set(targets "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 probe)
  list(GET fields 1 object)
  list(APPEND targets ${probe})
  # An object left by an earlier run would pass for one built now.
  file(REMOVE ${object})
endforeach()
separate_arguments(keep_going UNIX_COMMAND "${KEEP_GOING}")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${targets} -- ${keep_going}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 probe)
  list(GET fields 1 object)
  list(GET fields 2 layer)
  list(GET fields 3 header)
  list(GET fields 4 outcome)
  string(FIND "${out}" "${probe}.cpp:1:10: fatal error: ${header}: No such file or directory"
         gcc_missing)
  string(FIND "${out}" "${probe}.cpp:1:10: fatal error: '${header}' file not found" clang_missing)
  if(EXISTS ${object})
    if(outcome STREQUAL "builds")
      message(STATUS "ok: ${layer} finds ${header}")
    else()
      message(SEND_ERROR "${layer} includes ${header}, of a layer it does not link, and it built")
      math(EXPR wrong "${wrong} + 1")
    endif()
  elseif(outcome STREQUAL "builds")
    message(SEND_ERROR "${layer} cannot include ${header}, of a layer it links")
    math(EXPR wrong "${wrong} + 1")
  elseif(gcc_missing EQUAL -1 AND clang_missing EQUAL -1)
    message(SEND_ERROR "${layer} including ${header} failed, but not for want of the header")
    math(EXPR wrong "${wrong} + 1")
  else()
    message(STATUS "ok: ${layer} does not find ${header}")
  endif()
endforeach()
if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} include check(s) came out wrong; the build of the cases said:\n"
                      "${out}")
endif()
