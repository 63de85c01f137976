file(REMOVE_RECURSE
  "libmv90_platform.a"
)
