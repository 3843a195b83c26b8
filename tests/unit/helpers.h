#pragma once

#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "lexer/lexer.h"
#include "parser/parser.h"
#include "types/console.h"
#include "types/structure.h"

namespace Testing {

// The structure a typed line denotes, elements in the order typed.
inline Types::Structure parse(std::string_view text) {
  std::istringstream in{std::string(text) + "\n"};
  Lexer::Reader reader(Lexer::lines_of(in));
  return Parser::parse_line(reader);
}

// The console form without its trailing blank, for readable tables.
inline std::string shown(const Types::Structure& s) {
  std::string text = Types::to_console(s);
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The dual: atoms negated, 1 and bot swapped, par and times.
inline Types::Structure dual(const Types::Structure& s) {
  using Types::Structure;
  if (Types::is_one(s)) return Structure::atom(std::string(Types::bot_name));
  if (Types::is_bot(s)) return Structure::atom(std::string(Types::one_name));
  if (s.is_atom()) return s.kind() == Types::Kind::Atom ? Structure::neg_atom(s.name()) : Structure::atom(s.name());
  std::vector<Structure> elements;
  for (const Structure& e : s.elements()) elements.push_back(dual(e));
  return Structure::compound(s.kind() == Types::Kind::Par ? Types::Kind::Times : Types::Kind::Par, std::move(elements));
}

// A random structure for property tests: lists of up to `width` elements (the root's), narrower
// below, over a few names and the units, so that equal elements, one-element and empty lists, and
// a compound inside one of its own kind all occur.
inline Types::Structure random_structure(std::mt19937& random, int depth, std::size_t width) {
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  if (depth == 0 || pick(4) == 0) {
    static const char* const names[] = {"a", "b", "c", "1", "bot"};
    std::string name = names[pick(5)];
    return pick(2) ? Types::Structure::atom(name) : Types::Structure::neg_atom(name);
  }
  std::size_t n = pick(3) == 0 ? pick(3) : pick(width + 1);
  std::vector<Types::Structure> elements;
  for (std::size_t i = 0; i < n; ++i)
    elements.push_back(pick(width / 8 + 2) == 0 ? random_structure(random, depth - 1, width / 4 + 2)
                                                : random_structure(random, 0, 0));
  return Types::Structure::compound(pick(2) ? Types::Kind::Par : Types::Kind::Times, std::move(elements));
}

}  // namespace Testing
