#pragma once
// The Farmácia Popular authorisation of the agreement dialog: each programme item's daily
// dosage (asked once per item), the request to the outside program and its reply.
class TColProdutos;
class TFarmaciaPopular;
class TProduto;

// The sale holds a programme item not cancelled (authorised or not yet).
bool TemItensDoPrograma(const TColProdutos& fila);
// A dosage already typed passes; else the dosage dialog asks it. False when the program
// is not running, the operator cancelled, or the dosage typed was 0 (told).
bool ConfirmaPosologia(TProduto& item, TFarmaciaPopular& cliente);
// The request with one line per programme item still sold; true when the reply authorised
// it (the review of the authorised quantities follows).
bool AutorizaFarmaciaPopular(TFarmaciaPopular& cliente, TColProdutos& fila);
// What the programme pays: the authorised values of the programme items still sold.
double ValorAutorizado(const TColProdutos& fila);
