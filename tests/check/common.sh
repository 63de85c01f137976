# Shared by the tests of the house rules: a throw-away copy of the tree to plant breaches in.

# copy_tree SOURCE DEST: SOURCE's files as they stand in its working tree (those tracked and
# those new, not those ignored), put in DEST as a repository of their own with one commit, so
# that restore_tree undoes a plant.
copy_tree() {
  mkdir -p "$2"
  (cd "$1" && git ls-files -z --cached --others --exclude-standard | sort -zu | while IFS= read -r -d '' f; do
    [ -e "$f" ] && printf '%s\0' "$f"
  done | xargs -0 cp --parents -t "$2")
  git -C "$2" init -q
  git -C "$2" add -A
  git -C "$2" -c user.name=check -c user.email=check@localhost commit -qm tree
}

restore_tree() {
  git -C "$1" reset -q --hard
  git -C "$1" clean -qfd
}

# plant TREE FILE LINE: LINE added at the end of FILE (created when missing), and tracked.
plant() {
  mkdir -p "$(dirname "$1/$2")"
  printf '%s\n' "$3" >>"$1/$2"
  git -C "$1" add "$2"
}
