#pragma once
// Puts the Farmácia Popular windows behind the closing's openings.
void RegistraDialogosFarmaciaPopular();
