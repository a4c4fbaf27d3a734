# fish completion for net_tree; installed as share/fish/vendor_completions.d/net_tree.fish, where
# fish loads it the first time net_tree is completed (~/.local/share/fish/vendor_completions.d
# for a ~/.local install). A new option needs only its `complete` line at the end.

# The options that take a value: those whose `complete` line below has -x or -r, which fish
# prints back as --exclusive or --require-parameter.
function __net_tree_options_with_value
    for line in (complete -c net_tree)
        string match -qr -- ' (--exclusive|--require-parameter|-x|-r) ' " $line "; or continue
        string replace -rf -- '^.*? -l (\S+).*$' '--$1' $line
        string replace -rf -- '^.*? -s (\S+).*$' '-$1' $line
    end
end

# The options before the word being completed, one a line, each with its value after "=":
# "-C=x" for "-C x" or "-Cx", "--diff=x" for "--diff x", "--check" alone. An option whose value
# is the word being completed is not among them.
function __net_tree_options_so_far
    set -l takes_value (__net_tree_options_with_value)
    set -l words (commandline -opc)
    set -e words[1]
    while set -q words[1]
        set -l word $words[1]
        set -e words[1]
        if string match -qr -- '^-C.' $word
            echo -- -C=(string sub -s 3 -- $word)
        else if contains -- $word $takes_value
            set -q words[1]; or break
            echo -- $word=$words[1]
            set -e words[1]
        else
            echo -- $word
        end
    end
end

# Whether one of the reviews came before: they exclude each other, and none is given twice.
function __net_tree_review_given
    string match -q -r -- '^--(check|diff|node|textconv)(=|$)' (__net_tree_options_so_far)
end

# The directory that the -C options before lead to, as the program opens a relative OLD of
# --diff there: empty for the current one, else ending in "/".
function __net_tree_run_dir
    set -l dir ""
    for value in (string replace -r -f -- '^(-C|--directory)=' '' (__net_tree_options_so_far))
        set value (string replace -r -- '^~(?=/|$)' $HOME $value)
        string match -q -- '/*' $value; and set dir ""
        test -n "$value"; and set dir $dir(string trim -r -c / -- $value)/
    end
    echo $dir
end

# The old node list of --diff: a file seen from the run directory (a directory marked with
# "/"), or "-" for standard input.
function __net_tree_old_lists
    set -l value (string replace -r -- '^--diff=' '' (commandline -ct))
    set -l dir (__net_tree_run_dir)
    string match -q -r -- '^[/~]' $value; and set dir ""
    for path in $dir$value*
        set -l name (string sub -s (math (string length -- "$dir") + 1) -- $path)
        test -d $path; and set name $name/
        echo $name
    end
    echo -
end

complete -c net_tree -f
complete -c net_tree -s C -l directory -x -a '(__fish_complete_directories)' -d 'Run in DIR as if started there'
complete -c net_tree -l check -n 'not __net_tree_review_given' -d 'Validate the list and write its reports; no file'
complete -c net_tree -l diff -x -n 'not __net_tree_review_given' -a '(__net_tree_old_lists)' -d 'What changed from the node list OLD (- for standard input)'
complete -c net_tree -l node -x -n 'not __net_tree_review_given' -d 'Where node N stands in the list'
complete -c net_tree -l textconv -n 'not __net_tree_review_given' -d 'The list as lines for the textconv of git diff'
complete -c net_tree -l format -x -a 'json dot html' -d 'Write the run or the review as a document'
complete -c net_tree -l title -x -d 'The heading of the HTML page'
complete -c net_tree -l dot-names -d "With --format=dot, each node's listing in its box"
complete -c net_tree -l no-listing -d 'Leave the text of the node lines out of the documents and --diff'
complete -c net_tree -l label -x -d 'The name the reviews show for the list they read'
complete -c net_tree -l encoding -x -a 'cp437 utf-8' -d 'How the lists read are saved'
complete -c net_tree -l capacity -x -d 'Let the list have up to N node lines rather than 1000'
complete -c net_tree -l charset -x -a 'utf-8 cp437 ascii' -d 'The characters the console shows'
complete -c net_tree -l color -x -a 'auto always never' -d 'Colour in the text of the reviews'
complete -c net_tree -s h -l help -d 'Show the help and exit'
complete -c net_tree -l version -d 'Show the version and exit'
