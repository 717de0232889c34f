# Writes PAGE/sw.js from TEMPLATE: the files the page needs to start (all of PAGE but the fonts
# fetched when a name needs them) and a version made of their contents, so that a new build
# replaces what an old one left in a player's browser, and an unchanged one keeps it.
file(GLOB_RECURSE files RELATIVE ${PAGE} ${PAGE}/*)
list(REMOVE_ITEM files sw.js)
list(FILTER files EXCLUDE REGEX "^fonts/")
list(SORT files)
set(hashes "")
set(listed "'./'")
foreach(file IN LISTS files)
    file(SHA256 ${PAGE}/${file} hash)
    string(APPEND hashes "${file}:${hash}\n")
    string(APPEND listed ", '${file}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES "${listed}")
configure_file(${TEMPLATE} ${PAGE}/sw.js @ONLY)
