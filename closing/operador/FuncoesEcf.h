#pragma once
// What the functions menu's buttons do, free of widgets. Each answers whether the menu
// closes afterwards; the menu keeps no state of its own between two functions.
#include <functional>

namespace FuncoesEcf {

using Espera = std::function<void(int milissegundos)>;

// Cancels the last queued item; an item still waiting for the printer is not cancelled.
bool UltimoItem();
// Switches the printer's daylight-saving time; a switch ends the program.
bool HorarioVerao();
// Opens the drawer unless the printer reports it open; the menu stays.
bool AbreGaveta();
// The report of the fuellings sold today.
bool EncerrantesVendidos();
// The fiscal menu, refused while a coupon is open.
bool MenuFiscal();
// The comanda import.
bool Comandas();
// A non-fiscal receipt of the amount, then up to five authentications of the document.
bool Autenticacao(double valor, const Espera& espera);

} // namespace FuncoesEcf
