#pragma once
// The fuellings picked in the waiting room for the coupon being made. The list outlives
// every visit to the room and the room's own lists, so it owns copies of its fuellings.
class TColAbastecimento;

TColAbastecimento& AbastecimentosSelecionados();

// How many fuellings the coupon being made takes: its queued fuel items that came from a
// fuelling and were not cancelled, plus those still picked. Derived each time rather than
// counted up and down, so a fuelling deleted, calibrated or picked again never leaves it
// adrift. Once the coupon closed, its sold items count no more.
int ContaAbastecimentosSelecionados();
