# cmake -DNM=<nm> -DMODULE=<module.so> -DOUT=<file> -P DynamicList.cmake
# Writes the linker's dynamic list of the symbols a run-time module takes from the executable that
# opens it: every unversioned symbol the module leaves undefined (those of system libraries carry
# a version and are left out; a name the executable does not define is ignored by the linker).
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list the symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(text "{\n")
foreach(line ${lines})
  if(line MATCHES "^ *U ([^ @]+)$")
    string(APPEND text "  ${CMAKE_MATCH_1};\n")
  endif()
endforeach()
string(APPEND text "};\n")
file(WRITE ${OUT}.new "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
