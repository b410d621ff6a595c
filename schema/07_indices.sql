-- Indexes of the look-ups the till makes.

CREATE INDEX IX_PRODUTO_REFERENCIA ON Produto (Referencia);
CREATE INDEX IX_PRODUTO_REFFABRICANTE ON Produto (RefFabricante);
CREATE INDEX IX_PRODUTO_DESCRICAO ON Produto (Descricao, CodProd);
CREATE UNIQUE INDEX UX_PRODGRADE_CODBARRA ON ProdGrade (CodBarra);
CREATE INDEX IX_CONTSER_SERIE ON ContSer (CODEMPRESA, NUMSERIE, CODPROD);
CREATE INDEX IX_KITPADRAO_KIT ON KitPadrao (CodKit);
-- The tax-type look-up of every sold item joins on the classification.
CREATE INDEX IX_TRIBICMSEMP_CLASFIS ON TributacaoICMSEmpresa (CodClasFis);
CREATE INDEX IX_ENCERRA_RECUPERACAO ON Encerra (CodEmpresa, Maquina, Cancelado, Flag);
CREATE INDEX IX_ENCERRA_MOVIMENTO ON Encerra (Dt_Movimento);
CREATE INDEX IX_MVGERAL_DOCUMENTO ON MvGeral (CodEmpresa, TipoMov, Documento);
CREATE INDEX IX_DOCUREC_ORIGEM ON DocuRec (CodEmpresa, NumDocOrig);
CREATE INDEX IX_DOCUREC_CLIENTE ON DocuRec (CodCliente, Situacao, Dt_Vencimento);
CREATE INDEX IX_MOVIREC_DOCUMENTO ON Movirec (CodEmpresa, TipoDocto, CodDocto, CodCliente);
CREATE INDEX IX_CREDITOS_CLIENTE ON Creditos (CodEmpresa, CodCliente, TipoRegistro);
CREATE INDEX IX_CLIENTE_CGCCPF ON Cliente (CGCCPF);
CREATE INDEX IX_MOVIMEN_ORIGEM ON Movimen (CodEmpresa, NumDocOrig);
CREATE INDEX IX_PRETERC_ORIGEM ON PreTerc (CODEMPRESA, NUMDOCORIG);

-- Period reads of the register and period sales files and of the payment report.
CREATE INDEX IX_ENCERRA_MAQUINA_MOVIMENTO ON Encerra (CodEmpresa, Maquina, Dt_Movimento);
CREATE INDEX IX_ENCERRA_EMPRESA_MOVIMENTO ON Encerra (CodEmpresa, Dt_Movimento);
CREATE INDEX IX_ENCERRA_EMPRESA_CUPOM ON Encerra (CodEmpresa, Cupom);
CREATE INDEX IX_ENCERRA_DAV ON Encerra (CodEmpresa, CodDav);
CREATE INDEX IX_PEDIDOC_DATA ON PedidoC (TipoPedido, DataPedido);
CREATE INDEX IX_ORCCABE_DATA ON OrcCabe (CodEmpresa, DataOrcamento);
CREATE INDEX IX_DAVTXT_DATA ON davtxt (codempresa, datadav);
CREATE INDEX IX_SANGRIA_DATA ON Sangria (CodEmpresa, DataSangria);
CREATE INDEX IX_NFSAIDC_EMISSAO ON NFSAIDC (CODEMPRESA, DT_EMISSAO);

-- The pump controller may write two fuellings under one date, time and nozzle, so the
-- till's key of a fuelling is not unique.
CREATE INDEX IX_MVABAST_CHAVE ON MVABAST (DATA, HORA, CODBICO);
