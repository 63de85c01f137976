file(REMOVE_RECURSE
  "libmv90_ui.a"
)
