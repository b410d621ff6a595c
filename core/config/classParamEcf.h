#pragma once
// Settings of the till: what belongs to this machine comes from VorpaneECF.Ini (and
// VorpaneECFImp.Ini) in the base folder, read once at creation; the shop's rules come
// from the parameter tables, filled by the database interface right after it connects.
// After that the fields are treated as constants, except the few the groups mark.
#include "core/config/classAliquota.h"
#include "core/config/classParamEcfIni.h"
#include "core/config/classParamEcfTabelas.h"

#include <QtCore/QString>
#include <stdexcept>

// A setting the till cannot start with. Its text has already been shown to the
// operator when it is raised, so the start-up only has to end.
class ErroConfiguracao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TParamsEcf {
public:
    // Reads the INI files at once (LeConfiguracao); raises ErroConfiguracao on a bad tax rate.
    TParamsEcf();
    TParamsEcf(const TParamsEcf&) = delete;
    TParamsEcf& operator=(const TParamsEcf&) = delete;

    void LeConfiguracao();
    // The printer keys of VorpaneECFImp.Ini, unscrambled and trimmed.
    void LeIniImpressora();
    // The serial number as stored right now, for the drivers' serial checks.
    QString LeSerialImpressora() const;

    const QString& ClienteAv() const { return clienteAv_; }
    void SetClienteAv(const QString& codigo); // empty becomes "00000000"
    bool UsaImportacao() const;
    QString GetNomeOperadora() const;

    // VorpaneECF.Ini, by section.
    TParamLocalConfig LocalConfig;
    TParamConexao Conexao;
    TParamConexaoServ ConexaoServ;
    TParamImpressora Impressora;
    TParamImportacao Importacao;
    TParamTotalizadores Totalizadores;
    TParamTef Tef;
    TParamBalanca Balanca;
    TParamImpCheques ImpCheques;
    TParamProjetoTim ProjetoTim;
    TParamFarmacias Farmacias;
    TParamDoacoes Doacoes;
    TParamDadosAplicativo DadosAplicativo;
    TParamPosto Posto;
    TColAliquota Aliquotas; // [ALIQUOTAECF], the rates programmed in the printer

    // Parameter tables, by table.
    TParamTabelaEcf ParamEcf;
    TParamTabelaWeb ParaWEB;
    TParamTabelaWeb2 ParaWEB2;
    TParamTabelaPdv ParamPDV;
    TParamTabelaFat ParaFat;
    TParamTabelaCad ParaCad;
    TParamTabelaPesq ParaPesq;
    TParamTabelaRec ParaRec;
    TParamTabelaTlm ParaTlm;
    TParamTabelaLiv ParaLiv;
    TParamTabelaPosto ParaPosto;
    TParamTabelaFiliais Filiais;

    TParamExecucao Execucao;

private:
    QString clienteAv_;
};
