#pragma once
// The functions of the Digiarte library (ECF32M.DLL) the driver calls, by their exported
// names; the library exports eleven more that it never calls. Every command answers a
// number the driver does not judge: ObtemRetorno then fetches the printer's reply into a
// 256-byte length-prefixed buffer (TDigiarte::LeRetorno). Arguments typed `char` are one
// character value ('0', '@', '&'), not a text.
#include "devices/kit/FuncoesBiblioteca.h"

class TFuncoesDigiarte : public TTabelaBiblioteca {
public:
    TFuncoesDigiarte() : TTabelaBiblioteca(QStringLiteral("ECF32M.DLL")) {}

    using Comando = TFormasCodigo::Comando;
    using Caractere = TFuncaoBiblioteca<int(char)>;

    Comando OpenCif{this, "OpenCif"};
    Comando CloseCif{this, "CloseCif"};
    TFormasCodigo::Resposta ObtemRetorno{this, "ObtemRetorno"};
    TFormasCodigo::Texto EcfPar{this, "EcfPar"};
    TFuncaoBiblioteca<int(const char*, char*)> TransStatus{this, "TransStatus"};
    Comando TransDataHora{this, "TransDataHora"};

    // The coupon.
    Comando AbreCupomFiscal{this, "AbreCupomFiscal"};
    TFuncaoBiblioteca<int(int, const char*, const char*, const char*, char, const char*, const char*, const char*, char,
                          const char*, int)>
        VendaItem{this, "VendaItem"};
    TFormasCodigo::Texto CancelamentoItem{this, "CancelamentoItem"};
    TFuncaoBiblioteca<int(char, char, const char*, const char*)> TotalizarCupom{this, "TotalizarCupom"};
    TFuncaoBiblioteca<int(const char*, const char*, char)> Pagamento{this, "Pagamento"};
    TFormasCodigo::Texto2 FechaCupomFiscal{this, "FechaCupomFiscal"};
    Comando CancelaCupomFiscal{this, "CancelaCupomFiscal"};

    // Non-fiscal documents, readings, validation, clock and drawer.
    Comando AbreCupomVinculado{this, "AbreCupomVinculado"};
    Comando AbreCupomNaoVinculado{this, "AbreCupomNaoVinculado"};
    TFuncaoBiblioteca<int(const char*, const char*, char, char, const char*, const char*)> OperRegNaoVinculado{
        this, "OperRegNaoVinculado"};
    TFuncaoBiblioteca<int(char, const char*)> ImprimeLinhaNaoFiscal{this, "ImprimeLinhaNaoFiscal"};
    Comando EncerraCupomNaoFiscal{this, "EncerraCupomNaoFiscal"};
    Comando CancelaCupomNaoFiscal{this, "CancelaCupomNaoFiscal"};
    Caractere LeituraX{this, "LeituraX"};
    TFuncaoBiblioteca<int(int)> ReducaoZ{this, "ReducaoZ"};
    TFuncaoBiblioteca<int(const char*, const char*, char)> LeMemFiscalData{this, "LeMemFiscalData"};
    TFuncaoBiblioteca<int(const char*, const char*, char)> LeMemFiscalReducao{this, "LeMemFiscalReducao"};
    TFuncaoBiblioteca<int(char, char)> ModoChequeValidacao{this, "ModoChequeValidacao"};
    TFormasCodigo::Texto2 ImprimeValidacao{this, "ImprimeValidacao"};
    Comando CancelaChequeValidacao{this, "CancelaChequeValidacao"};
    Caractere ProgramaHorarioVerao{this, "ProgramaHorarioVerao"};
    TFuncaoBiblioteca<int(char, char, char)> AbrirGaveta{this, "AbrirGaveta"};
};
