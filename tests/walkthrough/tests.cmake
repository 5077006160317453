# Walkthrough scripts: each plays through the headless game and checks its trace in order.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(WALKTHROUGH_DIR ${CMAKE_CURRENT_LIST_DIR})

# walkthrough(NAME [STORE]): NAME.txt is the script, NAME.expected its trace lines, and
# NAME.store, when it exists, the rows of the save store it starts from.
function(walkthrough name)
  set(args --ostrel $<TARGET_FILE:ostrel> --script ${WALKTHROUGH_DIR}/${name}.txt
           --expected ${WALKTHROUGH_DIR}/${name}.expected)
  if(EXISTS ${WALKTHROUGH_DIR}/${name}.store)
    list(APPEND args --store ${WALKTHROUGH_DIR}/${name}.store)
  endif()
  add_test(NAME walkthrough.${name}
           COMMAND ${Python3_EXECUTABLE} ${WALKTHROUGH_DIR}/check_trace.py ${args})
endfunction()

walkthrough(overlay_menus)
