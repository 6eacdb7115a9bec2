#include "pc/gf1/gf1.h"

namespace pc {

Gf1::Gf1(std::uint16_t base_port) : base_(base_port), dram_(1 << 20) {}

std::uint8_t Gf1::read_port(std::uint16_t, Time) { return 0; }
std::uint16_t Gf1::read_port16(std::uint16_t, Time) { return 0; }
void Gf1::write_port(std::uint16_t, std::uint8_t, Time) {}
void Gf1::write_port16(std::uint16_t, std::uint16_t, Time) {}
void Gf1::render_until(Time) {}

}  // namespace pc
