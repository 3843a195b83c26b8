#include "parser/parser.h"

#include <utility>
#include <vector>

namespace Parser {

using Lexer::TokenKind;
using Types::Kind;
using Types::Structure;

namespace {

struct Open {  // a bracket or parenthesis still open, with the elements read so far
  Kind kind;
  std::vector<Structure> elements;
};

[[noreturn]] void reject(std::size_t offset, const char* expected) { throw Unexpected(offset, expected); }

// Reads tokens until one structure has begun and, if it is an atom, ended; brackets are pushed.
Structure read_start(Lexer::Reader& reader, std::vector<Open>& open, std::size_t max_depth) {
  for (;;) {
    std::size_t at = reader.position();
    Lexer::Token token = next_token(reader);
    switch (token.kind) {
      case TokenKind::ONE: return Types::one();
      case TokenKind::IDENT: return Structure::atom(std::move(token.text));
      case TokenKind::NEG: {
        at = reader.position();
        Lexer::Token name = next_token(reader);
        if (name.kind != TokenKind::IDENT) reject(at, "a name after '-'");
        return Structure::neg_atom(std::move(name.text));
      }
      case TokenKind::SQLPAREN:
      case TokenKind::LPAREN:
        if (open.size() == max_depth) throw Too_deep(max_depth);
        open.push_back({token.kind == TokenKind::SQLPAREN ? Kind::Par : Kind::Times, {}});
        break;
      default: reject(at, "a structure");
    }
  }
}

}  // namespace

// An explicit stack of open brackets instead of recursion: any depth of nesting parses.
Structure parse_line(Lexer::Reader& reader, std::size_t max_depth) {
  std::vector<Open> open;
  Structure done = read_start(reader, open, max_depth);
  for (;;) {
    std::size_t at = reader.position();
    TokenKind kind = next_token(reader).kind;
    if (open.empty()) {
      if (kind != TokenKind::EOL) reject(at, "the end of the line");
      return done;
    }
    Open& top = open.back();
    bool in_par = top.kind == Kind::Par;
    if ((kind == TokenKind::PAR && in_par) || (kind == TokenKind::TIMES && !in_par)) {
      top.elements.push_back(std::move(done));
      done = read_start(reader, open, max_depth);
    } else if ((kind == TokenKind::SQRPAREN && in_par) || (kind == TokenKind::RPAREN && !in_par)) {
      top.elements.push_back(std::move(done));
      done = Structure::compound(top.kind, std::move(top.elements));
      open.pop_back();
    } else {
      reject(at, in_par ? "'|' or ']'" : "'*' or ')'");
    }
  }
}

}  // namespace Parser
