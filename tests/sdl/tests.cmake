# The screenshot tests run the built program under the offscreen driver.
if(TARGET sdl_tests AND TARGET ostrel)
  add_dependencies(sdl_tests ostrel)
  target_compile_definitions(sdl_tests PRIVATE OSTREL_APP="$<TARGET_FILE:ostrel>")
endif()
