// Writes the test nets' pictures, the hand-made ones and random ones of 200 and 400 leaves, into the
// folder given, for svg_render_test.sh to check.
#include <fstream>
#include <iostream>
#include <random>

#include "dialogue/net_svg.h"
#include "tests/unit/net_samples.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: net_svg_samples FOLDER\n";
    return 2;
  }
  std::vector<Testing::Net_sample> samples = Testing::hand_made_nets();
  std::mt19937 random(5);
  for (std::size_t leaves : {200, 400}) samples.push_back(Testing::random_net(random, leaves));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    std::ofstream out(std::string(argv[1]) + "/" + samples[i].name + std::to_string(i) + "-net.svg", std::ios::binary);
    out << Prove::net_svg_document(samples[i].s, samples[i].net);
    if (!out.flush()) return 1;
  }
  return 0;
}
