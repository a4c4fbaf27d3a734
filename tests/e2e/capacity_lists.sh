# Sourced by the cases of --capacity: node lists of more than 1000 entries made by a rule, and the
# tree file and console a run must give for them, worked out from the drawing rules.
capacity_cases=$(dirname "${BASH_SOURCE[0]}")/cases

# Node lines: the number in columns 2-5, a name, the modem keyword in columns 60-65 and the server
# in columns 71-74. The keyword goes by the number's digits through the seven kinds of code.
capacity_awk_functions='
function magnitude(n) { return n < 0 ? -n : n }
function keyword(n) { return substr("HST/DSHST   V32   CmpCom2400  1200  ZyXEL ", 6 * (magnitude(n) % 7) + 1, 6) }
function code(n) { return substr("{D}{H}{V}{C}{2}{1}{?}", 3 * (magnitude(n) % 7) + 1, 3) }
function node_line(n, server) {
  printf " %4d %-53s%-6s     %4d\r\n", n, "Board " n, keyword(n), server
}
# A tree cell: the connector (CP437) and the number right-aligned in four positions, then its
# code, or three blanks for a number of 0 or below, whose code the tree never shows.
function cell(connector, n) { return sprintf("%s%4d%s", connector, n, n > 0 ? code(n) : "   ") }
'

# wide_list LAST: node 1 and nodes 2 to LAST below it, the last first, then the end marker.
wide_list() {
  LC_ALL=C awk -v last="$1" "$capacity_awk_functions"'
    BEGIN { for (n = last; n >= 2; --n) node_line(n, 1); node_line(1, 0); printf "!EOF\r\n" }'
}

# The banner and the modem legend, the same in every run, then the empty line before the tree.
tree_file_head() {
  head -n 15 "$capacity_cases/nine_nodes/expected.txt"
  printf '\r\n'
}

# wide_tree LAST: the tree file of wide_list LAST. Node 1 and node 2 behind "┬" on the first
# line; each further node in order on a line of its own, behind an empty cell and "├", the last
# one behind "└".
wide_tree() {
  tree_file_head
  LC_ALL=C awk -v last="$1" "$capacity_awk_functions"'
    BEGIN {
      printf "%s%s\r\n", cell("\304", 1), cell("\302", 2)
      for (n = 3; n < last; ++n) printf "        %s\r\n", cell("\303", n)
      printf "        %s\r\n", cell("\300", last)
    }'
}

# Every node number the four columns hold, -999 to 9999, from the highest down: node 1 the root,
# the negative numbers below node 2, every other number below node 1 (node 0 too, which can
# serve no one).
full_range_list() {
  LC_ALL=C awk "$capacity_awk_functions"'
    BEGIN {
      for (n = 9999; n >= -999; --n) node_line(n, n == 1 ? 0 : n < 0 ? 2 : 1)
      printf "!EOF\r\n"
    }'
}

# The tree file of full_range_list. The keys sort by the bytes of their fields, and a blank comes
# before "-" and "-" before the digits: below node 1 the numbers 0, 2, 3 ... 9999 in order, below
# node 2 the negative ones by their digits, -1 ... -9, -10 ... -99, -100 ... -999. Node 0 stands
# behind node 1; node 2 starts the second line, with -1 behind it; the other negative numbers
# follow at level 3, behind the "│" of node 2's level, whose later siblings are still to come.
full_range_tree() {
  tree_file_head
  LC_ALL=C awk "$capacity_awk_functions"'
    BEGIN {
      printf "%s%s\r\n", cell("\304", 1), cell("\302", 0)
      printf "        %s%s\r\n", cell("\303", 2), cell("\302", -1)
      for (n = -2; n > -999; --n) printf "        \263       %s\r\n", cell("\303", n)
      printf "        \263       %s\r\n", cell("\300", -999)
      for (n = 3; n < 9999; ++n) printf "        %s\r\n", cell("\303", n)
      printf "        %s\r\n", cell("\300", 9999)
    }'
}

# True when net_tree.txt is `expected` (a file), the console the same text in UTF-8 with LF line
# ends, and standard error empty.
drew_tree_file() {
  cmp net_tree.txt "$1" &&
    cmp "$scratch/stdout" <(iconv -f CP437 -t UTF-8 "$1" | tr -d '\r') &&
    [ ! -s "$scratch/stderr" ]
}
