# Walkthrough scripts: one test per tests/walkthrough/NAME.txt that has a NAME.expected.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
file(GLOB WALKTHROUGH_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt)
list(FILTER WALKTHROUGH_SCRIPTS EXCLUDE REGEX "\\.then\\.txt$")  # second runs of a script
foreach(script ${WALKTHROUGH_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  set(expected ${CMAKE_CURRENT_LIST_DIR}/${name}.expected)
  if(EXISTS ${expected})
    add_test(NAME walkthrough.${name}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_trace.py ${script} ${expected})
    set_tests_properties(walkthrough.${name} PROPERTIES
      ENVIRONMENT "OSTREL=$<TARGET_FILE:ostrel>")
  endif()
endforeach()
