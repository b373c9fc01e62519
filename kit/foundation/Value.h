#pragma once
// JSON values travel through the kit and the app as nlohmann::json.
#include <nlohmann/json.hpp>

#include <istream>
#include <string>

namespace kit {
using Value = nlohmann::json;
}

// The library's parser and serializer are large templates; left to every file that reads or
// writes JSON, each would compile its own copy (most of a small file's build time). They are
// compiled once, in Value.cpp, for the inputs the code parses: strings, C strings and streams.
#define KIT_VALUE_INSTANCES(declaration) \
    declaration template class nlohmann::detail::serializer<kit::Value>; \
    declaration template class nlohmann::detail::iter_impl<const kit::Value>; \
    declaration template class nlohmann::detail::json_sax_dom_parser<kit::Value>; \
    declaration template class nlohmann::detail::json_sax_dom_callback_parser<kit::Value>; \
    declaration template class nlohmann::detail::lexer<kit::Value, \
        nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>; \
    declaration template class nlohmann::detail::lexer<kit::Value, \
        nlohmann::detail::iterator_input_adapter<const char*>>; \
    declaration template class nlohmann::detail::lexer<kit::Value, nlohmann::detail::input_stream_adapter>; \
    declaration template class nlohmann::detail::parser<kit::Value, \
        nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>; \
    declaration template class nlohmann::detail::parser<kit::Value, \
        nlohmann::detail::iterator_input_adapter<const char*>>; \
    declaration template class nlohmann::detail::parser<kit::Value, nlohmann::detail::input_stream_adapter>;

KIT_VALUE_INSTANCES(extern)
