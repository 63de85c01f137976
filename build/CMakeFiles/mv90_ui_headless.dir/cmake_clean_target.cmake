file(REMOVE_RECURSE
  "libmv90_ui_headless.a"
)
