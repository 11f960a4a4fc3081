# Sourced by the scripts that build a tool of the driver for the host and run it: one run at a
# time on a build folder, and the build, whose log is shown when it fails. The sourcing script
# defines note() first.

# Holds FOLDER/.lock on descriptor 8 until the script ends, waiting for another run of WHAT on the
# same folder. What the script starts from then on gets 8>&-, so that the lock ends with it.
lock_build_folder() {
    local folder=$1 what=$2
    exec 8>"$folder/.lock"
    if ! flock -n 8; then
        note "waiting for another $what run on $folder"
        flock 8
    fi
}

# Configures the project in SOURCE into FOLDER with the C++ compiler COMPILER, once, and builds
# it; on failure shows the build's log and ends the script with 1.
build_for_host() {
    local compiler=$1 source=$2 folder=$3
    if [[ ! -f $folder/build.ninja ]]; then
        CXX=$compiler cmake -G Ninja -S "$source" -B "$folder" >/dev/null
    fi
    ninja -C "$folder" >"$folder/build.log" 2>&1 || {
        cat "$folder/build.log" >&2
        note "the build failed"
        exit 1
    }
}
