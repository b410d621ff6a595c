-- What the customer history on the till reads from the back office's tables: the
-- currencies and their quotes, the portfolios, the customers' photos, and the columns of
-- the shared tables that only the history asks for.

CREATE TABLE IdenMoe (
    CodMoeda VARCHAR(2) NOT NULL,
    Descricao VARCHAR(30), MultDiv CHAR(1),
    CONSTRAINT PK_IDENMOE PRIMARY KEY (CodMoeda)
);

CREATE TABLE VlMoeda (
    CodMoeda VARCHAR(2) NOT NULL, DataCotacao DATE NOT NULL,
    ValorCotacao DOUBLE PRECISION,
    CONSTRAINT PK_VLMOEDA PRIMARY KEY (CodMoeda, DataCotacao)
);

CREATE TABLE Carteir (
    CodCart VARCHAR(3) NOT NULL,
    Descricao VARCHAR(40),
    CONSTRAINT PK_CARTEIR PRIMARY KEY (CodCart)
);

CREATE TABLE FotoCliente (
    CodCliente VARCHAR(8) NOT NULL, Sequencia INTEGER NOT NULL,
    Foto BLOB SUB_TYPE 0,
    CONSTRAINT PK_FOTOCLIENTE PRIMARY KEY (CodCliente, Sequencia)
);

ALTER TABLE ParaCad ADD AbrirComboFiliais CHAR(1), ADD HistMedia3Meses CHAR(1);
ALTER TABLE ParaRec ADD TipoJuros VARCHAR(10), ADD TipoDiasJuros CHAR(1), ADD FORMAPGTOCARTORIO VARCHAR(4);
ALTER TABLE ParaTlm ADD OrdemVctoHistoricoCli CHAR(1);
ALTER TABLE ForPgto ADD DescForma VARCHAR(30);
ALTER TABLE Movirec ADD Estornado CHAR(1), ADD CodFormaPgto VARCHAR(4);
ALTER TABLE Cliente ADD Dt_Cadastro DATE, ADD Observacao BLOB SUB_TYPE 1;
ALTER TABLE DocuRec ADD Anotacoes BLOB SUB_TYPE 1;
ALTER TABLE NFSAIDC ADD Anotacoes BLOB SUB_TYPE 1;
ALTER TABLE PedidoC ADD CodPedidoVenda VARCHAR(8), ADD CodPedidoOriginal VARCHAR(8);
ALTER TABLE PedidoI ADD AliqIPI DOUBLE PRECISION;
ALTER TABLE PreTerc ADD Vendedor VARCHAR(4);
ALTER TABLE OrcCabe ADD Venc1Parc DATE, ADD NumParc INTEGER, ADD VlrParc DOUBLE PRECISION, ADD VencParc01_2 DATE;
