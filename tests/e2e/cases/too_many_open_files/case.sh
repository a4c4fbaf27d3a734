status=67
launcher=(bash "$(dirname "${BASH_SOURCE[0]}")/../../with_open_file_limit.sh" 4)
