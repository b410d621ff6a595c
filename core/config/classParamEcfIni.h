#pragma once
// Settings of this machine, one group per section of VorpaneECF.Ini (the printer group
// may come from VorpaneECFImp.Ini). Defaults are those of a missing file or key.
// Switches are true exactly when the key holds "SIM" in LOCALCONFIG and "S" elsewhere.
#include <QtCore/QString>

struct TParamLocalConfig {
    bool UTILIZA_ADS = false;
    QString CODEMPRESA;
    QString PDV; // zero-filled to 2 digits; a longer number is kept whole
    bool LOG = false;
    bool TERMINALSERVICE = false;
    QString TIPOQUANT = QStringLiteral("F");
    QString TIPODESC = QStringLiteral("$");
    int NDECIMAISVALOR = 3;
    int NDECIMAISQUANT = 3;
    QString TRUNCARRED = QStringLiteral("A"); // "T" truncates, anything else rounds
    QString ABRIRGAVETA = QStringLiteral("N");
    QString GAVETAACOPLADA = QStringLiteral("N");
    int SERIALLEITORASWEDA = 0; // 0: no CMC7 scanner
    int SLEEPVINCULADO = 0;     // milliseconds
};

struct TParamConexao {
    QString DATABASE = QStringLiteral("FIREBIRD");
    // Takes the server's path when the server becomes the work database.
    QString CAMINHO;
    QString USER;
    QString PASSWORD; // unscrambled; never log or show it
    // Seconds a call to a database server may go unanswered before it fails as a lost
    // connection (0: no bound); both connections keep it.
    int TEMPORESPOSTA = 5;
};

struct TParamConexaoServ {
    QString CAMINHO;
    QString USER;
    QString PASSWORD; // unscrambled; never log or show it
    QString PRINCIPAL = QStringLiteral("N");
};

struct TParamImpressora {
    QString MARCA;
    QString MODELO;
    QString PORTA;
    QString SERIAL = QStringLiteral("0");        // unscrambled and trimmed
    QString SerialGravado = QStringLiteral("0"); // as stored, scrambled
};

struct TParamImportacao {
    QString CODIGOFEEDECF;
    QString PATHDOCAUXVENDA;
    QString PATHRELATORIOGERENCIAL;
};

// Printer totalizer codes, 2 characters each.
struct TParamTotalizadores {
    QString SANGRIA;
    QString SUPRIMENTO;
    QString AUTENTICACAO;
};

struct TParamTef {
    int TIPOTEF = 0; // 1 file exchange, 2 SiTef library, other none
    int NUMEROVIAS = 1;
    bool USAGERENCDIAL = false;
    bool USAGERENCDISC = false;
    bool HIPERTEF = false;
    int ESPACOENTRELIN = 0;
    int INTERVALO = 0; // milliseconds
    bool USACONSCHEQUETEF = false;
    bool USAMULTIPLOSCARTOES = false;
};

struct TParamBalanca {
    QString UsaBalancaCheckOut;
    int TIPOBALANCA = 0; // 0 PcScale, 1 P05, 2 RS-232
    int PORTABALANCA = 0;
    int VELOCCOMUNICACAO = 0;
};

struct TParamImpCheques {
    bool USAIMPCHEQUES = false;
    QString PORTA;
};

struct TParamProjetoTim {
    bool UsaProxy = false; // PROXY is not empty
    QString EMPRESAURL;    // empty is read as "DEFAULT"
    QString PROXY;
    int PORTAPROXY = 0;
    QString USUARIOPROXY;
    QString SENHAPROXY;
    QString SOAP;
};

struct TParamFarmacias {
    QString CAMINHO_AUT_PRE_VENDA;
    QString CAMINHO_CONF_PRE_VENDA;
    QString CONTACXADOACOES;
};

struct TParamDoacoes {
    QString CODTOTALNFISCDOACOES;
    QString DESCNFISCDOACOES;
    QString CODIGOFORMAPAGDOACOES;
    QString DESCRICAOFORMAPAGDOACOES;
};

// PAF-ECF identification of the program.
struct TParamDadosAplicativo {
    QString LAUDO;
    QString CNPJ;
    QString INSCESTADUAL;  // the software house's state registration
    QString INSCMUNICIPAL; // and its municipal one
    QString RAZAOSOCIAL;
    QString ENDERECO;
    QString BAIRRO;
    QString CIDADEUF;
    QString CEP;
    QString TELEFONE;
    QString PESSOACONTATO;
    QString NOMECOMERCIAL;
    QString VERSAO;
    QString PRINCIPALARQ;
    QString MD5; // empty ends the start-up
};

struct TParamPosto {
    bool SALAESPERA_TELAPRINCIPAL = false;
    int TEMPOATUALIZASTATUS = 7;
};
