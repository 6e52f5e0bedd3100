previous model
