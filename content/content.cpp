// The library viewer_content is its resource data (see CMakeLists.txt): the nine screenshots, the
// nine notes texts and the seven information texts under :/content/. CMake wants a source of
// the library's own; this file is it and holds nothing.
