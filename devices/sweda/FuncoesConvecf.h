#pragma once
// CONVECF.DLL: the Sweda ST library. It exports the BEMAFI32 functions under "ECF_" with the
// same arguments and codes (those it lacks stay unbound: the ST driver never calls them),
// and these of its own.
#include "devices/bematech/FuncoesBemafi.h"

class TFuncoesConvecf : public TFuncoesBemafi {
public:
    TFuncoesConvecf() : TFuncoesBemafi(QStringLiteral("CONVECF.DLL"), "ECF_") {}

    Texto3 AbreCupomMFD{this, "ECF_AbreCupomMFD"};             // CPF or CNPJ, name, address
    Resposta StatusCupomFiscal{this, "ECF_StatusCupomFiscal"}; // "1" with a coupon open
    Resposta VerificaZPendente{this, "ECF_VerificaZPendente"}; // "1" with a Z pending
    Resposta RetornaPath{this, "ECF_RetornaPath"};             // the library's folder [512]
    Texto DownloadMF{this, "ECF_DownloadMF"};
    // Bound for the maker's contract; nothing calls them yet.
    Texto Registry_Path{this, "ECF_Registry_Path"};
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*)> ReproduzirMemoriaFiscalMFD{
        this, "ECF_ReproduzirMemoriaFiscalMFD"};
    Texto3 ArquivoSintegra2004MFD{this, "ECF_ArquivoSintegra2004MFD"};
    Resposta ContadorOperacoesNaoFiscaisCanceladasMFD{this, "ECF_ContadorOperacoesNaoFiscaisCanceladasMFD"};
    Resposta ContadorFitaDetalheMFD{this, "ECF_ContadorFitaDetalheMFD"};
    Resposta ComprovantesNaoFiscaisNaoEmitidosMFD{this, "ECF_ComprovantesNaoFiscaisNaoEmitidosMFD"};
    Texto RelatorioGerencialTEF{this, "ECF_RelatorioGerencialTEF"};
    Texto UsaComprovanteNaoFiscalVinculadoTEF{this, "ECF_UsaComprovanteNaoFiscalVinculadoTEF"};
};
