#pragma once
// The item step: sells the queued item at the current index on the printer and records it
// in the database in one transaction, committed only after the printer accepted it.
// Runs on the user-interface thread only (the item-sale thread hands it over).
//
// Whatever fails, it keeps: the database holds committed exactly the items the printer
// holds as sold and not cancelled, and the sold-items table shows exactly those as not
// cancelled; the item index equals the number of queued items the printer registered
// (sold or cancelled); no transaction stays open and the busy token is free; nothing stays
// queued after a failing item.
void VendeItemDaFila();

// While the printer reports it is still printing, the step handles window messages and
// asks again every `intervaloMs`, at most `consultas` times; then the item fails before
// anything is written. Returns the previous bound.
struct TEsperaImpressora {
    int intervaloMs = 50;
    int consultas = 600;
};
TEsperaImpressora DefineEsperaImpressora(TEsperaImpressora espera);
