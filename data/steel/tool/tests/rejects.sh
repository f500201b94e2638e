#!/bin/bash
# orva-profiles refuses a damaged table source naming the file and line, and leaves no database behind:
# rejects.sh <orva-profiles>
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'EXT_T1 | I | 1 | a | b | c\n' > "$dir/master.txt"
head='# Source: test table\ntable EXT_T1\nkind I\n'
failed=0
# Each case: the text after the head, the message expected (a grep pattern).
check() {
    printf "$head%b" "$1" > "$dir/EXT_T1.txt"
    rm -f "$dir/out.sqlite"
    out=$("$tool" "$dir/out.sqlite" "$dir/master.txt" "$dir/EXT_T1.txt" 2>&1)
    rc=$?
    if [ "$2" = ok ]; then
        if [ $rc -ne 0 ] || [ ! -s "$dir/out.sqlite" ]; then echo "FAIL [$1]: refused: $out"; failed=1; fi
        return
    fi
    if [ $rc -ne 1 ]; then echo "FAIL [$1]: exit $rc: $out"; failed=1; fi
    if ! grep -q -- "$2" <<<"$out"; then echo "FAIL [$1]: message [$out] lacks [$2]"; failed=1; fi
    if [ -e "$dir/out.sqlite" ]; then echo "FAIL [$1]: a database was left"; failed=1; fi
}
check 'columns h b tw tf r1\nIPE 200 | 200 100 5.6 8.5 12\n' ok
check 'columns h b tw tf r1\nIPE 200 | 200 100 5.6 8.5 0\n' ok
check 'columns h b tw tf r1\nIPE 200 | 200 100 5.6 8.5\n' 'EXT_T1.txt:5: 4 values for 5 columns'
check 'columns h b tw tf r1\nIPE 200 | 200 100 5,6 8.5 12\n' 'EXT_T1.txt:5: not a number: 5,6'
check 'columns h b tw tf r1\nIPE 100 | 100 55 4.1 5.7 7\nIPE 200 | 200 nan 5.6 8.5 12\n' 'EXT_T1.txt:6: b out of range: nan'
check 'columns h b tw tf r1\nIPE 200 | inf 100 5.6 8.5 12\n' 'EXT_T1.txt:5: h out of range: inf'
check 'columns h b tw tf r1\nIPE 200 | 200 100 1e999 8.5 12\n' 'EXT_T1.txt:5: tw out of range: 1e999'
check 'columns h b tw tf r1\nIPE 200 | 200 -100 5.6 8.5 12\n' 'EXT_T1.txt:5: b out of range: -100'
check 'columns h b tw tf r1\nIPE 200 | 0 0 0 0 0\n' 'EXT_T1.txt:5: the dimensions of IPE 200 give no area'
check 'columns h b tw tf r1\nIPE 200 | 200 100 5.6 8.5 12\nIPE 200 | 200 100 5.6 8.5 12\n' 'EXT_T1.txt:6: IPE 200 is listed twice'
printf '# Source: test table\ntable EXT_T1\ncolumns h b tw tf r1\nkind I\nIPE 200 | 200 100 5.6 8.5 12\n' > "$dir/EXT_T1.txt"
rm -f "$dir/out.sqlite"
out=$("$tool" "$dir/out.sqlite" "$dir/master.txt" "$dir/EXT_T1.txt" 2>&1)
if [ $? -ne 1 ] || ! grep -q 'EXT_T1.txt:3: the kind line comes before the columns' <<<"$out" || [ -e "$dir/out.sqlite" ]; then
    echo "FAIL [columns before kind]: $out"; failed=1
fi
exit $failed
