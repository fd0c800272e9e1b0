# Sourced by the scripts that drive the built programs on a table of their own.
#   write_table PATH ROW...  writes a table to PATH: the title line (Name, Kind, B0 to B31,
#                            Spare, Note), then for each ROW, "NAME [BIT...]", a line whose
#                            mask fields hold 1 for those bits and 0 for the others; CR LF
#   mask_of [BIT...]         the mask of a row with those bits set, as the program gives it
#                            (a signed 32-bit number)

write_table() {
    local path=$1 row name bits bit
    shift
    {
        printf 'Name\tKind'
        for bit in $(seq 0 31); do printf '\tB%d' "$bit"; done
        printf '\tSpare\tNote\r\n'
        for row in "$@"; do
            read -r name bits <<<"$row"
            printf '%s\tx' "$name"
            for bit in $(seq 0 31); do
                case " $bits " in *" $bit "*) printf '\t1' ;; *) printf '\t0' ;; esac
            done
            printf '\t1\tend\r\n'
        done
    } >"$path"
}

mask_of() {
    local mask=0 bit
    for bit in "$@"; do mask=$((mask | (1 << bit))); done
    [ "$mask" -lt $((1 << 31)) ] || mask=$((mask - (1 << 32)))
    echo "$mask"
}
