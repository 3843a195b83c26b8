/*
 * Checks the chunked list against a plain vector: edits, slices, sorts and merges are done on
 * both, and the results are compared node by node. Random atoms with equal names are still
 * separate nodes, so a sort or merge that reorders equal elements is caught too. The generators
 * have fixed seeds, so a failure comes back with the same data. The final test leaves lists and
 * checks the shape flags that structures carry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/unit/helpers.h"

namespace {

using Types::List;
using Types::Structure;

// Atoms over a few names, each its own node, so that equal elements can be told apart by identity.
std::vector<Structure> random_atoms(std::mt19937& random, std::size_t n, std::size_t names) {
  std::vector<Structure> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(Structure::atom("x" + std::to_string(random() % names)));
  return out;
}

// The list holds exactly these nodes, in this order, in chunks that are neither empty nor over
// capacity, and no two neighbouring chunks would fit in one.
void expect_holds(const List& list, const std::vector<Structure>& expected) {
  // A wrong size leaves this helper at once, since the walk below would otherwise read past the
  // end of expected. The calling test goes on.
  ASSERT_EQ(list.size(), expected.size());
  std::size_t i = 0;
  for (const Structure& e : list) EXPECT_TRUE(e.same_node(expected[i++]));
  // Indexing is a second way to the elements, tried at 0, 7, 14 and so on besides the walk by
  // iterator.
  for (std::size_t k = 0; k < expected.size(); k += 7) EXPECT_TRUE(list[k].same_node(expected[k]));
  for (std::size_t c = 0; c < list.chunk_count(); ++c) {
    EXPECT_GT(list.chunk(c).size, 0u);
    EXPECT_LE(list.chunk(c).size, List::chunk_capacity);
    // Because two neighbours together exceed one chunk's capacity, a list of n elements has fewer
    // than 2n / capacity + 1 chunks, however it was edited.
    if (c > 0) {
      EXPECT_GT(list.chunk(c - 1).size + list.chunk(c).size, List::chunk_capacity);
    }
  }
}

std::vector<Structure> stably_sorted(std::vector<Structure> v) {
  std::stable_sort(v.begin(), v.end(), [](const Structure& a, const Structure& b) { return structural_compare(a, b) < 0; });
  return v;
}

TEST(List, EditsAgreeWithAVector) {
  std::mt19937 random(7);
  for (std::size_t n : {0, 1, 2, 63, 64, 65, 130, 1000}) {
    SCOPED_TRACE(n);
    std::vector<Structure> model = random_atoms(random, n, 50);
    List list(model);
    expect_holds(list, model);
    // Erasing can empty the model, and the random index below would then be a remainder by zero.
    // For n = 0 only the construction is checked.
    for (int step = 0; step < 60 && !model.empty(); ++step) {
      std::size_t i = random() % model.size();
      switch (random() % 3) {
        case 0: {
          Structure x = Structure::neg_atom("y");
          // An edit returns a new list and the result is assigned back; the model is changed in
          // place to match.
          list = list.replaced(i, x);
          model[i] = x;
          break;
        }
        case 1:
          list = list.erased(i);
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        default: {
          // The end j may equal i or the size, so empty slices and slices up to the end occur.
          // With 10 elements and i = 7, j is between 7 and 10.
          std::size_t j = i + random() % (model.size() - i + 1);
          expect_holds(list.slice(i, j), std::vector<Structure>(model.begin() + static_cast<std::ptrdiff_t>(i),
                                                                  model.begin() + static_cast<std::ptrdiff_t>(j)));
        }
      }
      expect_holds(list, model);
    }
  }
}

TEST(List, AnEditSharesTheChunksItDoesNotTouch) {
  std::mt19937 random(3);
  List list(random_atoms(random, 1000, 1000));
  List edited = list.erased(500);
  std::size_t shared = 0;
  for (std::size_t c = 0; c < edited.chunk_count(); ++c)
    for (std::size_t d = 0; d < list.chunk_count(); ++d) shared += edited.entries()[c].chunk == list.entries()[d].chunk;
  // Two old chunks may be missing after the edit: the one that held element 500 and a neighbour
  // joined with it to keep the rule on neighbouring chunks.
  EXPECT_GE(shared + 2, list.chunk_count());
}

TEST(List, EqualListsHashAlikeHoweverChunked) {
  std::mt19937 random(11);
  for (std::size_t n : {1, 64, 65, 300}) {
    SCOPED_TRACE(n);
    std::vector<Structure> atoms = random_atoms(random, n + 1, 5);
    List whole(std::vector<Structure>(atoms.begin() + 1, atoms.end()));
    List edited = List(atoms).erased(0);  // the same elements, chunked from another start
    Structure a = Structure::par(whole.to_vector()), b = Structure::compound(Types::Kind::Par, edited);
    EXPECT_EQ(whole.hash(), edited.hash());
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_TRUE(structural_equal(a, b));
    EXPECT_EQ(Types::to_console(a), Types::to_console(b));
    // The edited list has n elements, so n / 2 is a valid index even for n = 1. No random atom is
    // named z, so the contents really differ.
    EXPECT_NE(a.hash(), Structure::compound(Types::Kind::Par, edited.replaced(n / 2, Structure::atom("z"))).hash());
  }
}

// Sorting agrees with a stable sort, node for node: on random lists (many runs), on sorted lists
// with a few elements moved (few runs, merged by galloping), and with many equal elements.
TEST(List, SortsStablyLikeAVector) {
  std::mt19937 random(5);
  for (std::size_t n : {0, 1, 5, 64, 65, 200, 2000}) {
    for (std::size_t names : {2, 30, 100000}) {
      for (std::size_t moved : {0, 1, 3, 1000000}) {
        SCOPED_TRACE(std::to_string(n) + " elements, " + std::to_string(names) + " names, " + std::to_string(moved) + " moved");
        std::vector<Structure> model = random_atoms(random, n, names);
        // A count of 1000000 exceeds every n here and leaves the list in random order. The test
        // also fails for n = 0, which keeps the remainder by n below from dividing by zero.
        if (moved < n) {
          model = stably_sorted(model);
          // A move overwrites a random place with a fresh atom, and two moves may hit the same
          // place, so the number is an upper limit.
          for (std::size_t m = 0; m < moved; ++m) model[random() % n] = random_atoms(random, 1, names)[0];
        }
        List list(model);
        List sorted = list.sorted();
        expect_holds(sorted, stably_sorted(model));
        EXPECT_TRUE(sorted.is_sorted());
        // Asked of the unsorted input as well, so a flag that is simply true would be caught.
        EXPECT_EQ(list.is_sorted(), std::is_sorted(model.begin(), model.end()));
      }
    }
  }
}

TEST(List, MergesTwoSortedListsOursFirstOnTies) {
  std::mt19937 random(9);
  for (std::size_t n : {0, 1, 70, 500}) {
    for (std::size_t m : {0, 1, 3, 70, 500}) {
      SCOPED_TRACE(std::to_string(n) + " and " + std::to_string(m));
      std::vector<Structure> a = stably_sorted(random_atoms(random, n, 40)), b = stably_sorted(random_atoms(random, m, 40));
      // With our elements placed before theirs, a stable sort keeps ours first among equals, which
      // is the order the merge has to give.
      std::vector<Structure> both = a;
      both.insert(both.end(), b.begin(), b.end());
      expect_holds(List(a).merged(List(b)), stably_sorted(both));
    }
  }
}

// A structure's shape names what normalising would find to do anywhere in it.
TEST(List, ShapeFindsWhatNormalisingWouldChange) {
  struct Case {
    std::string_view input;
    unsigned shape;
  };
  // A flag raised deep inside shows at the root, as for the times within a times under a par.
  // Flags combine: [ [ b ] | ( a ) ] has one-element lists and also a par in a par.
  const Case cases[] = {
      {"a", 0},
      {"[ a | b ]", 0},
      {"[ b | a ]", Types::shape_unsorted},
      {"[ a | ( b * c ) ]", 0},
      {"[ a | ( c * b ) ]", Types::shape_unsorted},
      {"[ a | ( b ) ]", Types::shape_singleton},
      {"[ a | [ b | c ] ]", Types::shape_par_in_par},
      {"( a * ( b * c ) )", Types::shape_times_in_times},
      {"[ a | ( b * ( c * [ -d | d ] ) ) ]", Types::shape_times_in_times},
      {"[ [ b ] | ( a ) ]", Types::shape_singleton | Types::shape_par_in_par},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(Testing::parse(c.input).shape(), c.shape);
  }
}

}  // namespace
