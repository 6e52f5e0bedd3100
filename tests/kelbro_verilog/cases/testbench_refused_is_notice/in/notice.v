Our notice
