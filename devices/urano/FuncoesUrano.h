#pragma once
// The functions of the Urano libraries (Dll1efc3.dll; Dll2efc3.dll adds the cheque), by
// their exported names. Every one answers the library's code (TUrano::TrataRetorno); texts
// are 1252 and NUL-ended; LeRegistrador fills a buffer of 31 blanks.
#include "devices/kit/FuncoesBiblioteca.h"

class TFuncoesUrano : public TTabelaBiblioteca {
public:
    explicit TFuncoesUrano(const QString& nomeBiblioteca) : TTabelaBiblioteca(nomeBiblioteca) {}

    using Comando = TFuncaoBiblioteca<int()>;
    using Texto = TFuncaoBiblioteca<int(const char*)>;
    using Texto2 = TFuncaoBiblioteca<int(const char*, const char*)>;
    using Texto3 = TFuncaoBiblioteca<int(const char*, const char*, const char*)>;

    Texto InicializaDLL{this, "InicializaDLL"};
    Comando FinalizaDLL{this, "FinalizaDLL"};
    TFuncaoBiblioteca<int(char*)> VersaoDLL{this, "VersaoDLL"};
    Texto LogSerial{this, "LogSerial"};
    TFuncaoBiblioteca<int(const char*, char*)> LeRegistrador{this, "LeRegistrador"};
    Comando EstadoImpressora{this, "EstadoImpressora"};

    // The coupon.
    Comando ImprimeCabecalho{this, "ImprimeCabecalho"};
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*)>
        VendaItem{this, "VendaItem"};
    Texto3 DescontoItem{this, "DescontoItem"};
    Texto2 CancelaItem{this, "CancelaItem"};
    Texto3 AcrescimoSubtotal{this, "AcrescimoSubtotal"};
    Texto3 DescontoSubtotal{this, "DescontoSubtotal"};
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*)> Pagamento{this, "Pagamento"};
    Texto2 Propaganda{this, "Propaganda"};
    Texto FechaCupom{this, "FechaCupom"};
    Texto CancelaVenda{this, "CancelaVenda"};
    Texto2 CancelaCupom{this, "CancelaCupom"};

    // Other documents, the clock and the drawer.
    Texto2 EmiteVinculado{this, "EmiteVinculado"};
    Texto LinhasLivres{this, "LinhasLivres"};
    Texto Relatorio_XZ{this, "Relatorio_XZ"};
    Texto FinalizaRelatorio{this, "FinalizaRelatorio"};
    Texto3 EmiteNaoVinculado{this, "EmiteNaoVinculado"};
    Comando Autentica{this, "Autentica"};
    Texto3 ProgramaRelogio{this, "ProgramaRelogio"};
    Comando AbreGaveta{this, "AbreGaveta"};
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*)> LeituraMF{this, "LeituraMF"};
    Texto2 NomeMoeda{this, "NomeMoeda"};
};

// Dll2efc3.dll: the same functions and the cheque.
class TFuncoesUrano2EFC : public TFuncoesUrano {
public:
    TFuncoesUrano2EFC() : TFuncoesUrano(QStringLiteral("Dll2efc3.dll")) {}

    // (layout file, bank, amount in cents, payee, city, message, date DDMMYY)
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*)>
        ImprimeCheque{this, "ImprimeCheque"};
};
