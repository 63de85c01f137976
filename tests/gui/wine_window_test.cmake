# Windows build: mv90cfg.exe under wine on its own Xvfb display, against the Linux build's
# mv90sim (MV90_LINUX_BUILD); screenshots in gui-wine/. Included by tests/CMakeLists.txt.
if(WIN32 AND MV90_LINUX_BUILD AND TARGET mv90cfg)
  find_program(XVFB_PROGRAM Xvfb)
  find_program(XDOTOOL_PROGRAM xdotool)
  find_program(OPENBOX_PROGRAM openbox)
  find_program(XPROP_PROGRAM xprop)
  find_program(IMPORT_PROGRAM import)
  find_program(CONVERT_PROGRAM convert)
  if(XVFB_PROGRAM AND XDOTOOL_PROGRAM AND OPENBOX_PROGRAM AND XPROP_PROGRAM AND IMPORT_PROGRAM AND CONVERT_PROGRAM)
    add_test(NAME gui_wine_window
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/gui/wine_window_test.sh
        $<TARGET_FILE:mv90cfg> ${MV90_LINUX_BUILD}/mv90sim ${CMAKE_CURRENT_BINARY_DIR}/gui-wine)
    # Alone, so that no other test slows the simulated instrument past the reply timer.
    set_tests_properties(gui_wine_window PROPERTIES LABELS gui TIMEOUT 240 RUN_SERIAL TRUE)
  else()
    message(STATUS "Xvfb, xdotool, openbox, xprop or ImageMagick missing: the window test gui_wine_window is not run")
  endif()
endif()
